#pragma once

// Runs the GUI thread's queue up to this point: work posted before has run or been dropped.
// False when that took longer than waitFor's limit.
bool mainQueueDrained();
