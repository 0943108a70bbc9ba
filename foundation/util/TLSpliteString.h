#pragma once
// Splitting a text into pieces handed to a handler: any object with operator()(const CharT*),
// passed by value (e.g. IntoContainer). Pieces are zero-terminated inside a private pooled copy
// of the text and valid only during the call. A null text produces no piece.
//
// TL_SpliteString: a text with k separators gives k + 1 pieces, empty ones included (the one
//   after a trailing separator too). A text separator matches whole, without overlaps; an empty
//   or null one (and the zero character) never matches, so the text is one piece.
// TL_Explode: every character of the set ends a piece (possibly empty); the rest after the last
//   separator is passed only when it is not empty; an empty text gives nothing.

#include <cstddef>
#include <vector>

#include "mem/TLAllocator.h"
#include "util/mfcport/TLCharOps.h"

namespace pendrel {
namespace splitting_detail {

template <class CharT>
using Buffer = std::vector<CharT, tlallocator<CharT>>;

// A writable copy of text with its terminator.
template <class CharT>
Buffer<CharT> CopyOf(const CharT* text) {
  return Buffer<CharT>(text, text + TLCharOps<CharT>::Length(text) + 1);
}

}  // namespace splitting_detail

// The cutting step over a writable zero-terminated buffer, separator character.
template <class Handler, class CharT>
void __SpliteString(CharT* buffer, CharT separator, Handler handler) {
  CharT* piece = buffer;
  CharT* const end = buffer + TLCharOps<CharT>::Length(buffer);
  while (CharT* found = const_cast<CharT*>(
             TLCharOps<CharT>::Find(piece, static_cast<std::size_t>(end - piece), separator))) {
    *found = 0;
    handler(static_cast<const CharT*>(piece));
    piece = found + 1;
  }
  handler(static_cast<const CharT*>(piece));
}

// The cutting step over a writable zero-terminated buffer, separator text.
template <class Handler, class CharT>
void __SpliteString(CharT* buffer, const CharT* separator, Handler handler) {
  using Ops = TLCharOps<CharT>;
  const std::size_t separatorLength = separator != nullptr ? Ops::Length(separator) : 0;
  CharT* piece = buffer;
  CharT* const end = buffer + Ops::Length(buffer);
  if (separatorLength != 0) {
    while (CharT* found = const_cast<CharT*>(Ops::Search(
               piece, static_cast<std::size_t>(end - piece), separator, separatorLength))) {
      *found = 0;
      handler(static_cast<const CharT*>(piece));
      piece = found + separatorLength;
    }
  }
  handler(static_cast<const CharT*>(piece));
}

template <class Handler, class CharT>
void TL_SpliteString(const CharT* text, CharT separator, Handler handler) {
  if (text == nullptr) return;
  splitting_detail::Buffer<CharT> buffer = splitting_detail::CopyOf(text);
  __SpliteString(buffer.data(), separator, handler);
}

template <class Handler, class CharT>
void TL_SpliteString(const CharT* text, const CharT* separator, Handler handler) {
  if (text == nullptr) return;
  splitting_detail::Buffer<CharT> buffer = splitting_detail::CopyOf(text);
  __SpliteString(buffer.data(), separator, handler);
}

template <class Handler, class CharT>
void TL_Explode(const CharT* text, const CharT* separators, Handler handler) {
  if (text == nullptr || *text == 0) return;
  using Ops = TLCharOps<CharT>;
  const std::size_t setLength = separators != nullptr ? Ops::Length(separators) : 0;
  splitting_detail::Buffer<CharT> buffer = splitting_detail::CopyOf(text);
  CharT* piece = buffer.data();
  for (CharT* at = piece; *at != 0; ++at) {
    if (Ops::Find(separators, setLength, *at) == nullptr) continue;
    *at = 0;
    handler(static_cast<const CharT*>(piece));
    piece = at + 1;
  }
  if (*piece != 0) handler(static_cast<const CharT*>(piece));
}

}  // namespace pendrel
