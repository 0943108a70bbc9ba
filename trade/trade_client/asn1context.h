#pragma once
// The context of the DER codecs: an arena that owns every decoded or encoded result handed out
// under it. Results stay valid until the context is destroyed, which wipes and frees them all at
// once, and releases the library structures it was given to keep. Built on the portability
// layer's memory pools; one thread at a time.

struct Asn1Context;

extern "C" {

// 0, or HCRYPT_ERR_NO_MEMORY.
int asn1CreateContext(Asn1Context** context);
// Wipes and frees every result; null is ignored.
void asn1DestroyContext(Asn1Context* context);
// length bytes (0 gives a valid empty piece), aligned to 8; null when memory runs out.
void* asn1Alloc(Asn1Context* context, int length);
// A copy of the bytes in the arena; null when memory runs out.
unsigned char* asn1CopyBytes(Asn1Context* context, const void* data, int length);
// Hands an object to the context, which calls release(object) when destroyed, newest first. When
// the context cannot record it, the object is released at once: HCRYPT_ERR_NO_MEMORY. A null
// object is ignored.
int asn1Keep(Asn1Context* context, void* object, void (*release)(void* object));

}
