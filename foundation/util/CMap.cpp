#include "util/CMap.h"

#include <algorithm>
#include <iterator>

namespace pendrel {
namespace {

// Each about twice the one before, up to the largest prime below 2^32.
constexpr unsigned long kHashPrimes[] = {
    53ul,        97ul,        193ul,       389ul,       769ul,        1543ul,       3079ul,
    6151ul,      12289ul,     24593ul,     49157ul,     98317ul,      196613ul,     393241ul,
    786433ul,    1572869ul,   3145739ul,   6291469ul,   12582917ul,   25165843ul,   50331653ul,
    100663319ul, 201326611ul, 402653189ul, 805306457ul, 1610612741ul, 3221225473ul, 4294967291ul};

}  // namespace

unsigned long TL_NextHashPrime(unsigned long n) {
  const unsigned long* at = std::lower_bound(std::begin(kHashPrimes), std::end(kHashPrimes), n);
  return at != std::end(kHashPrimes) ? *at : kHashPrimes[std::size(kHashPrimes) - 1];
}

}  // namespace pendrel
