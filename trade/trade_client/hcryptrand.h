#pragma once
// Thin wrappers of the cryptographic library's random generator. randBytes and randPseudoBytes
// answer 0, or HCRYPT_ERR_RANDOM when the generator fails; both draw from the strong generator.

extern "C" {

int randInit(void);
void randCleanup(void);
void randAdd(const void* buffer, int length, double entropy);
// randAdd with the length as the entropy estimate.
void randSeed(const void* buffer, int length);
int randBytes(unsigned char* buffer, int length);
int randPseudoBytes(unsigned char* buffer, int length);

}
