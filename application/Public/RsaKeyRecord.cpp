/*
 * Reports the byte sizes of the two key record types, skipping any pointer that is null.
 */
#include "Public/RsaKeyRecord.h"

namespace qvcrypto {

void Rx_GetRSAKeySize(int* publicKeySize, int* privateKeySize)
{
    if (publicKeySize)
        *publicKeySize = sizeof(R_RSA_PUBLIC_KEY);
    if (privateKeySize)
        *privateKeySize = sizeof(R_RSA_PRIVATE_KEY);
}

} // namespace qvcrypto
