#pragma once
// The integer value of a socket-level option (getsockopt at SOL_SOCKET); 0 when it cannot be read.
int GetSocketOptInt(int socket, int option);
