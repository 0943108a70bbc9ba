#pragma once

// A listening TCP socket on 127.0.0.1, or -1: at *port when it is not 0, else at a port the
// system picks (written to *port).
// socketFlags go to socket() beside SOCK_STREAM | SOCK_CLOEXEC (e.g. SOCK_NONBLOCK); a positive
// receiveBuffer sets SO_RCVBUF before binding, so accepted links inherit it.
int ListenOnLoopback(unsigned short* port, int socketFlags = 0, int backlog = 64, int receiveBuffer = 0);
