/*
 * Exercises the localization layer. TL_L10N_InputString and TL_L10N_OutputString convert one
 * string between UTF-8 and a language's code page, and TL_L10N_InputMultiString converts a list of
 * nul-ended or fixed-size records into a CTLSmartBuffer. TL_GetTranslateString maps text between
 * two code page numbers through registered functions. A language is a CTLLangEncode built from a
 * locale name. A last argument of 1 also asks for translation into the local script, which one
 * test checks in a child process started under another LANG.
 */
#include "util/TLLocalization.h"

#include <gtest/gtest.h>

#include <string>

#include "support/LangChildRunner.h"
#include "util/CTLLangEncode.h"
#include "util/CTLSmartBuffer.h"
#include "util/CTranslateString.h"
#include "util/TLLocalLCE.h"

using namespace pendrel;

namespace {

// These three byte strings are the tests' fixed sample text, and the calls below expect
// conversions to carry each one into the others.
const std::string kGbk = "\xD6\xD0\xCE\xC4";
const std::string kBig5 = "\xA4\xA4\xA4\xE5";
const std::string kUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";

// Copies the buffer's bytes out with their stored length, so embedded nuls survive; a null data
// pointer reads as empty.
std::string Contents(const CTLSmartBuffer& buffer) {
  int length = 0;
  const char* data = buffer.GetDataBuffer(length);
  return data != nullptr ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

TEST(TLL10N, InputCopiesAnExplicitLengthAndPassesAMeasuredOne) {
  CTLLangEncode gbk("zh_CN.GBK");
  const char input[] = "\xD6\xD0\xCE\xC4x and more";
  tlstring output("old");
  int length = 5;
  const char* result = TL_L10N_InputString(input, length, output, gbk, 0);
  EXPECT_EQ(result, output.c_str());
  EXPECT_EQ(std::string(result, 5), std::string(input, 5));
  EXPECT_EQ(length, 5);

  // A length of -1 asks the call to measure the input. Here it returns the input pointer itself
  // and sets length to 14, the array size without its closing nul.
  length = -1;
  EXPECT_EQ(TL_L10N_InputString(input, length, output, gbk, 0), input);
  EXPECT_EQ(length, static_cast<int>(sizeof input - 1));
}

TEST(TLL10N, InputConvertsUtf8IntoTheLanguagesCodePage) {
  // The locale suffix names the input encoding and the region picks the code page, so the same
  // UTF-8 bytes come out as kBig5 for zh_HK and as kGbk for zh_CN.
  CTLLangEncode big5Utf8("zh_HK.utf-8");
  tlstring output;
  int length = -1;
  const char* result = TL_L10N_InputString(kUtf8.c_str(), length, output, big5Utf8, 0);
  EXPECT_EQ(std::string(result, static_cast<std::size_t>(length)), kBig5);
  CTLLangEncode gbkUtf8("zh_CN.utf-8");
  length = static_cast<int>(kUtf8.size());
  result = TL_L10N_InputString(kUtf8.c_str(), length, output, gbkUtf8, 0);
  EXPECT_EQ(std::string(result, static_cast<std::size_t>(length)), kGbk);
}

TEST(TLL10N, OutputWithoutDescriptorOrFlagsReturnsTheInput) {
  const char input[] = "plain";
  tlstring output("untouched");
  int length = -1;
  EXPECT_EQ(TL_L10N_OutputString(input, length, output, nullptr, 0), input);
  EXPECT_EQ(length, 5);
  // Output keeps its old contents, so nothing was copied into it.
  EXPECT_EQ(std::string(output.c_str()), "untouched");

  CTLLangEncode gbkUtf8("zh_CN.utf-8");
  length = 4;
  const char* result = TL_L10N_OutputString(kGbk.c_str(), length, output, &gbkUtf8, 0);
  EXPECT_EQ(std::string(result, static_cast<std::size_t>(length)), kUtf8);
}

TEST(TLL10N, InputMultiStringRefusesBadArgumentsAndEndsWithTwoNuls) {
  CTLLangEncode gbkUtf8("zh_CN.utf-8");
  CTLSmartBuffer out;
  // Each refused call returns -1 without writing to out. The refused inputs are a null list, a
  // count of 0, a record size of 0, a count of -1 with a fixed record size, and a stride smaller
  // than the record.
  EXPECT_EQ(TL_L10N_InputMultiString(nullptr, 1, 4, 4, out, gbkUtf8, 0), -1);
  EXPECT_EQ(TL_L10N_InputMultiString("ab", 0, 4, 4, out, gbkUtf8, 0), -1);
  EXPECT_EQ(TL_L10N_InputMultiString("ab", 1, 0, 4, out, gbkUtf8, 0), -1);
  EXPECT_EQ(TL_L10N_InputMultiString("ab", -1, 2, 2, out, gbkUtf8, 0), -1);
  EXPECT_EQ(TL_L10N_InputMultiString("ab", 1, 2, 1, out, gbkUtf8, 0), -1);
  EXPECT_EQ(Contents(out), "");

  CTLLangEncode gbk("zh_CN.GBK");
  // The literal holds "ab" followed by two nuls. With a language whose suffix is not UTF-8, the
  // call returns 0 and leaves out empty.
  EXPECT_EQ(TL_L10N_InputMultiString("ab\0", -1, -1, 0, out, gbk, 0), 0);
  EXPECT_EQ(Contents(out), "");

  // This is a nul-separated list closed by an empty entry: the first 3 bytes of kUtf8, then "ab",
  // then all of kUtf8. The result is each converted entry with its nul plus one closing nul: 2+1,
  // 2+1, 4+1 and 1, which makes 12 bytes.
  const std::string list = kUtf8.substr(0, 3) + '\0' + "ab" + '\0' + kUtf8 + '\0' + '\0';
  EXPECT_EQ(TL_L10N_InputMultiString(list.data(), -1, -1, 0, out, gbkUtf8, 0), 4);
  EXPECT_EQ(Contents(out), std::string("\xD6\xD0\0ab\0\xD6\xD0\xCE\xC4\0\0", 12));

  CTLSmartBuffer counted;
  // Here 7 is a byte count covering the first entry's 3 bytes, its nul, "ab" and its nul. So only
  // two entries are converted and one closing nul is added.
  EXPECT_EQ(TL_L10N_InputMultiString(list.data(), 7, -1, 0, counted, gbkUtf8, 0), 2);
  EXPECT_EQ(Contents(counted), std::string("\xD6\xD0\0ab\0\0", 7));

  // These are two records of 3 bytes each, starting 5 bytes apart. The stride skips the "--" after
  // each record, and each record is converted and nul-ended.
  const std::string fixed = kUtf8.substr(0, 3) + "--" + kUtf8.substr(3) + "--";
  CTLSmartBuffer records;
  EXPECT_EQ(TL_L10N_InputMultiString(fixed.data(), 2, 3, 5, records, gbkUtf8, 0), 2);
  EXPECT_EQ(Contents(records), std::string("\xD6\xD0\0\xCE\xC4\0\0", 7));
}

namespace {

// Copies text before writing output, because the caller below passes output's own buffer as the
// input; assigning to output first would overwrite what is being read.
const char* Shout(const char* text, int& length, tlstring& output) {
  const std::string copy(text);
  output = copy.c_str();
  output += "!";
  length = static_cast<int>(output.size());
  return output.c_str();
}

}  // namespace

TEST(TLL10N, TranslatesRegisteredPairsAndPassesOthers) {
  tlstring output;
  int length = 4;
  const char* result =
      TL_GetTranslateString().TranslateString(936, 950, kGbk.c_str(), length, output);
  EXPECT_EQ(std::string(result, static_cast<std::size_t>(length)), kBig5);
  length = static_cast<int>(kBig5.size());
  result = TL_GetTranslateString().TranslateString(950, 936, kBig5.c_str(), length, output);
  EXPECT_EQ(std::string(result, static_cast<std::size_t>(length)), kGbk);

  const char* text = "same";
  length = -7;
  // No function is registered for the 41 to 42 pair yet, so the text comes back as given and the
  // length is left as it was, even when negative.
  EXPECT_EQ(TL_GetTranslateString().TranslateString(41, 42, text, length, output), text);
  EXPECT_EQ(length, -7);

  // Once registered, the same pair runs Shout, which also sets length to the size of its result.
  EXPECT_EQ(RegisterTranslateFunc(41, 42, TranslateFunc(&Shout)), 0);
  output = "own";
  length = -1;
  result = TL_GetTranslateString().TranslateString(41, 42, output.c_str(), length, output);
  EXPECT_STREQ(result, "own!");
  EXPECT_EQ(length, 4);
}

// Checked in a child whose LANG makes the local language 936.
TEST(TLL10NChild, TranslatesIncomingBig5ToTheLocalScript) {
  // Skips unless launched as a child, which the last test in this file does.
  if (testsupport::LangChildExpectation() == nullptr) GTEST_SKIP() << "runs only as a child";
  ASSERT_EQ(GetLocalCodePage(), 936);
  CTLLangEncode big5Utf8("zh_HK.utf-8");
  tlstring output;
  int length = -1;
  // Flag 1 adds translation into the local script. UTF-8 input for a zh_HK language gives kBig5
  // with flag 0, but with flag 1 it ends as kGbk.
  const char* result = TL_L10N_InputString(kUtf8.c_str(), length, output, big5Utf8, 1);
  EXPECT_EQ(std::string(result, static_cast<std::size_t>(length)), kGbk);

  CTLLangEncode big5("zh_HK.BIG5");
  length = -1;
  // On output, flag 1 turns the local-script kGbk into kBig5 for a zh_HK.BIG5 language.
  result = TL_L10N_OutputString(kGbk.c_str(), length, output, &big5, 1);
  EXPECT_EQ(std::string(result, static_cast<std::size_t>(length)), kBig5);

  CTLSmartBuffer out;
  const std::string list = kUtf8 + '\0' + '\0';
  EXPECT_EQ(TL_L10N_InputMultiString(list.data(), -1, -1, 0, out, big5Utf8, 1), 4);
  EXPECT_EQ(Contents(out), kGbk + '\0' + '\0');
}

TEST(TLL10N, TranslatesIntoTheLocalScriptWhenAsked) {
  // Re-runs the child test in a new process under zh_CN.UTF-8, handing it "936" as its
  // expectation; an exit code of 0 means the child's checks passed.
  EXPECT_EQ(testsupport::RunTestUnderLang(
                "zh_CN.UTF-8", "TLL10NChild.TranslatesIncomingBig5ToTheLocalScript", "936"),
            0);
}
