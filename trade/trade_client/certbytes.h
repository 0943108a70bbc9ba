#pragma once
// Length and bytes: an object identifier's DER content octets, a key identifier, a serial
// number's content octets, an address.

typedef struct CERTBytes {
  int length;
  const unsigned char* data;
} CERTBytes;
