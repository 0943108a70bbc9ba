#include "clientinterface/GetSocketOptInt.h"

#include <sys/socket.h>

int GetSocketOptInt(int socket, int option) {
  int value = 0;
  socklen_t length = sizeof(value);
  if (getsockopt(socket, SOL_SOCKET, option, &value, &length) != 0) return 0;
  return value;
}
