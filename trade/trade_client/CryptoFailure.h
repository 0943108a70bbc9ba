#pragma once
// A failed call of the cryptographic library queues its errors on the calling thread, where they
// stay until someone reads or clears them; the next reader on that thread (a TLS link, say) would
// take them for its own. The layer answers its own codes and reads none of them, so each of its
// entry points that fails on what it was given drops them.

namespace hcrypt {

// Clears this thread's queued library errors.
void dropQueuedErrors();
// The same, answering code: `return hcrypt::failure(...)`.
int failure(int code);

}  // namespace hcrypt
