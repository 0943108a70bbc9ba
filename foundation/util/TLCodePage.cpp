#include "util/TLCodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pendrel {

const char* const CPS_UNICODE_TYPES[2] = {"utf-16le", "utf-32le"};

namespace {

struct CodePageName {
  unsigned int number;
  const char* name;
};

constexpr CodePageName kCodePages[] = {
    {CPS_GBK, "gbk"},       {CPS_BIG5, "big5"}, {CPS_GB2312, "gb2312"}, {CPS_GB18030, "gb18030"},
    {CPS_UTF7, "utf-7"},    {CPS_UTF8, "utf-8"}, {CPS_UTF16, "utf-16"},
};

class Converter {
 public:
  Converter(const char* from, const char* to) {
    char target[64];
    std::snprintf(target, sizeof target, "%s%s", to, ICONV_TARGET_APPEND);
    m_cd = iconv_open(target, from);
  }
  ~Converter() {
    if (IsOpen()) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

  // Converts all of the input into out (units of Unit), growing the room whenever it runs out,
  // then ends the converter's shift state. Input the converter refuses without skipping it is
  // stepped over one input unit at a time.
  template <class Unit>
  void Run(const char* in, std::size_t inBytes, std::size_t inUnit, TLBasicString<Unit>& out,
           std::size_t room) {
    out.resize((room < 8 ? 8 : room) / sizeof(Unit) + 1);
    char* src = const_cast<char*>(in);
    std::size_t written = 0;
    bool inputDone = false;
    for (;;) {
      char* dst = reinterpret_cast<char*>(out.data()) + written;
      std::size_t left = out.size() * sizeof(Unit) - written;
      const std::size_t before = left;
      const char* srcBefore = src;
      const std::size_t r = inputDone ? iconv(m_cd, nullptr, nullptr, &dst, &left)
                                      : iconv(m_cd, &src, &inBytes, &dst, &left);
      const int error = errno;
      written += before - left;
      if (r == static_cast<std::size_t>(-1) && error == E2BIG) {
        out.resize(out.size() * 2);
      } else if (inputDone) {
        break;
      } else if (r != static_cast<std::size_t>(-1) || error != EILSEQ || inBytes == 0) {
        inputDone = true;  // all read, or an incomplete tail that cannot be completed
      } else if (src == srcBefore) {
        const std::size_t skip = inBytes < inUnit ? inBytes : inUnit;
        src += skip;
        inBytes -= skip;
      }
    }
    out.resize(written / sizeof(Unit));
  }

 private:
  iconv_t m_cd;
};

std::size_t Measure(const char* text, int len) {
  return len < 0 ? std::strlen(text) : static_cast<std::size_t>(len);
}

std::size_t Measure(const unsigned short* text, int len) {
  if (len >= 0) return static_cast<std::size_t>(len);
  std::size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

template <class Unit>
void Convert(const char* from, const char* to, const char* in, std::size_t inBytes,
             std::size_t inUnit, TLBasicString<Unit>& out, std::size_t room) {
  // Into a string of its own first: the input may be the output's own text.
  TLBasicString<Unit> result;
  if (in != nullptr && inBytes > 0) {
    Converter converter(from, to);
    if (converter.IsOpen()) converter.Run(in, inBytes, inUnit, result, room);
  }
  out.swap(result);
}

}  // namespace

const char* CPCodeToCPStr(unsigned int codePage) {
  for (const CodePageName& row : kCodePages)
    if (row.number == codePage && row.number != CPS_UTF16) return row.name;
  return "gbk";
}

unsigned int CPStrToCPCode(const char* name) {
  if (name == nullptr) return 0;
  for (const CodePageName& row : kCodePages)
    if (std::strcmp(row.name, name) == 0) return row.number;
  return 0;
}

tlstring& TL_MultiStringToMultiString(const char* text, int len, tlstring& out, const char* from,
                                      const char* to) {
  const std::size_t n = text != nullptr ? Measure(text, len) : 0;
  Convert(from, to, text, n, 1, out, 2 * n + 2);
  return out;
}

tlstring& TL_MultiStringToMultiString(const char* text, int len, tlstring& out, unsigned int from,
                                      unsigned int to) {
  return TL_MultiStringToMultiString(text, len, out, CPCodeToCPStr(from), CPCodeToCPStr(to));
}

tlstring TL_MultiStringToMultiString(const char* text, int len, const char* from, const char* to) {
  tlstring out;
  TL_MultiStringToMultiString(text, len, out, from, to);
  return out;
}

tlstring TL_MultiStringToMultiString(const char* text, int len, unsigned int from,
                                     unsigned int to) {
  tlstring out;
  TL_MultiStringToMultiString(text, len, out, from, to);
  return out;
}

tlstring& TL_MultiStringToUTF8(const char* text, int len, tlstring& out, const char* from) {
  return TL_MultiStringToMultiString(text, len, out, from, "utf-8");
}

tlstring& TL_MultiStringToUTF8(const char* text, int len, tlstring& out, unsigned int from) {
  return TL_MultiStringToMultiString(text, len, out, CPCodeToCPStr(from), "utf-8");
}

tlstring TL_MultiStringToUTF8(const char* text, int len, const char* from) {
  tlstring out;
  TL_MultiStringToUTF8(text, len, out, from);
  return out;
}

tlstring TL_MultiStringToUTF8(const char* text, int len, unsigned int from) {
  tlstring out;
  TL_MultiStringToUTF8(text, len, out, from);
  return out;
}

tlwstring& TL_MultiStringToWideString(const char* text, int len, tlwstring& out,
                                      const char* from) {
  const std::size_t n = text != nullptr ? Measure(text, len) : 0;
  Convert(from, CPS_UNICODE_TYPE, text, n, 1, out, 2 * n + 8);
  return out;
}

tlwstring& TL_MultiStringToWideString(const char* text, int len, tlwstring& out,
                                      unsigned int from) {
  return TL_MultiStringToWideString(text, len, out, CPCodeToCPStr(from));
}

tlwstring TL_MultiStringToWideString(const char* text, int len, const char* from) {
  tlwstring out;
  TL_MultiStringToWideString(text, len, out, from);
  return out;
}

tlwstring TL_MultiStringToWideString(const char* text, int len, unsigned int from) {
  tlwstring out;
  TL_MultiStringToWideString(text, len, out, from);
  return out;
}

tlstring& TL_WideStringToMultiString(const unsigned short* text, int len, tlstring& out,
                                     const char* to) {
  const std::size_t n = text != nullptr ? Measure(text, len) : 0;
  Convert(CPS_UNICODE_TYPE, to, reinterpret_cast<const char*>(text), 2 * n, 2, out, 2 * n + 1);
  return out;
}

tlstring& TL_WideStringToMultiString(const unsigned short* text, int len, tlstring& out,
                                     unsigned int to) {
  return TL_WideStringToMultiString(text, len, out, CPCodeToCPStr(to));
}

tlstring TL_WideStringToMultiString(const unsigned short* text, int len, const char* to) {
  tlstring out;
  TL_WideStringToMultiString(text, len, out, to);
  return out;
}

tlstring TL_WideStringToMultiString(const unsigned short* text, int len, unsigned int to) {
  tlstring out;
  TL_WideStringToMultiString(text, len, out, to);
  return out;
}

tlstring& TL_GbToBig5(const char* text, int len, tlstring& out) {
  return TL_MultiStringToMultiString(text, len, out, "gb2312", "big5");
}

tlstring TL_GbToBig5(const char* text, int len) {
  tlstring out;
  TL_GbToBig5(text, len, out);
  return out;
}

tlstring& TL_Big5ToGb(const char* text, int len, tlstring& out) {
  return TL_MultiStringToMultiString(text, len, out, "big5", "gb2312");
}

tlwstring& TL_GbToBig5(const unsigned short* text, int len, tlwstring& out) {
  const tlstring gb = TL_WideStringToMultiString(text, len, "gbk");
  const tlstring big5 = TL_GbToBig5(gb.data(), static_cast<int>(gb.size()));
  return TL_MultiStringToWideString(big5.data(), static_cast<int>(big5.size()), out, "big5");
}

tlwstring TL_GbToBig5(const unsigned short* text, int len) {
  tlwstring out;
  TL_GbToBig5(text, len, out);
  return out;
}

tlwstring& TL_Big5ToGb(const unsigned short* text, int len, tlwstring& out) {
  const tlstring big5 = TL_WideStringToMultiString(text, len, "big5");
  tlstring gb;
  TL_Big5ToGb(big5.data(), static_cast<int>(big5.size()), gb);
  return TL_MultiStringToWideString(gb.data(), static_cast<int>(gb.size()), out, "gbk");
}

bool TL_IsUTF8Str(const char* text, unsigned long len) {
  if (text == nullptr) return false;
  const std::size_t n = len == static_cast<unsigned long>(-1) ? std::strlen(text) : len;
  bool ascii = true;
  int expected = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b >= 0x80) ascii = false;
    if (expected > 0) {
      if ((b & 0xC0) != 0x80) return false;
      --expected;
    } else if (b >= 0xFC && b <= 0xFD) {
      expected = 5;
    } else if (b >= 0xF8) {
      expected = 4;
    } else if (b >= 0xF0) {
      expected = 3;
    } else if (b >= 0xE0) {
      expected = 2;
    } else if (b >= 0xC0) {
      expected = 1;
    } else if (b >= 0x80) {
      return false;
    }
  }
  return expected == 0 && !ascii;
}

}  // namespace pendrel
