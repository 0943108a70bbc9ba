#pragma once
// The library's own POSIX.2 regular expressions (basic and extended syntax, leftmost-longest
// matching), with these extensions in the extended syntax: '\' and '%' both escape, and an
// escaped one-letter class name (d digit, w word, u upper, n punct, ...) stands for its class,
// never widened by QV_REG_ICASE; [[:<:]] and [[:>:]] match at word edges; back-references \1 to
// \9; repetition counts up to 255. Characters are 8-bit.
//
// Patterns without back-references are matched by state-set simulation (time linear in the
// subject for the whole match, polynomial for sub-matches); patterns with back-references by
// backtracking. No recursion depends on the subject's length.
//
// Limits: the programs of a compiled pattern (the whole match and the pieces sub-matches need)
// hold at most QV_REG_MAX_PROGRAM_BYTES, else qv_regcomp fails with QV_REG_ESPACE before building
// more; a search by backtracking takes at most QV_REG_MAX_BACKTRACK_STEPS steps (one per
// instruction followed, plus one per register copied for a path put aside), else qv_regexec
// fails with QV_REG_ESPACE, so its time and the memory of the waiting paths stay bounded.
// Thread safety: a compiled pattern may be used by several threads at once; compile and free
// belong to one thread.

#include <cstddef>
#include <cstdint>

using qv_regoff_t = int64_t;

struct qv_re_guts;

struct qv_regex_t {
  int re_magic;         // QV_REG_MAGIC while a program is compiled
  size_t re_nsub;       // parenthesised subexpressions
  const char* re_endp;  // QV_REG_PEND: the pattern's end; code 255 of qv_regerror: an error name
  qv_re_guts* re_g;     // the compiled program
};

struct qv_regmatch_t {
  qv_regoff_t rm_so;  // -1 for a subexpression that took no part
  qv_regoff_t rm_eo;
};

inline constexpr int QV_REG_MAGIC = 0xF265;
inline constexpr size_t QV_REG_MAX_PROGRAM_BYTES = 4u << 20;
inline constexpr long QV_REG_MAX_BACKTRACK_STEPS = 1000000;

// Compile flags.
inline constexpr int QV_REG_BASIC = 0x00;
inline constexpr int QV_REG_EXTENDED = 0x01;
inline constexpr int QV_REG_ICASE = 0x02;
inline constexpr int QV_REG_NOSUB = 0x04;
inline constexpr int QV_REG_NEWLINE = 0x08;
inline constexpr int QV_REG_NOSPEC = 0x10;  // the whole pattern is literal; not with EXTENDED
inline constexpr int QV_REG_PEND = 0x20;    // the pattern ends at re_endp
inline constexpr int QV_REG_DUMP = 0x80;    // ignored

// Execution flags.
inline constexpr int QV_REG_NOTBOL = 0x01;
inline constexpr int QV_REG_NOTEOL = 0x02;
inline constexpr int QV_REG_STARTEND = 0x04;  // the subject is pmatch[0].rm_so .. rm_eo

// Results and error codes.
inline constexpr int QV_REG_OKAY = 0;
inline constexpr int QV_REG_NOMATCH = 1;
inline constexpr int QV_REG_BADPAT = 2;
inline constexpr int QV_REG_ECOLLATE = 3;
inline constexpr int QV_REG_ECTYPE = 4;
inline constexpr int QV_REG_EESCAPE = 5;
inline constexpr int QV_REG_ESUBREG = 6;
inline constexpr int QV_REG_EBRACK = 7;
inline constexpr int QV_REG_EPAREN = 8;
inline constexpr int QV_REG_EBRACE = 9;
inline constexpr int QV_REG_BADBR = 10;
inline constexpr int QV_REG_ERANGE = 11;
inline constexpr int QV_REG_ESPACE = 12;
inline constexpr int QV_REG_BADRPT = 13;
inline constexpr int QV_REG_EMPTY = 14;
inline constexpr int QV_REG_ASSERT = 15;
inline constexpr int QV_REG_INVARG = 16;
// qv_regerror requests: the code of the name in re_endp, or a code's name instead of its text.
inline constexpr int QV_REG_ATOI = 255;
inline constexpr int QV_REG_ITOA = 0x100;

// 0, or an error code; on error the record holds no program.
int qv_regcomp(qv_regex_t* preg, const char* pattern, int cflags);
// 0 with the match records filled, QV_REG_NOMATCH, QV_REG_BADPAT for a record without a compiled
// program, QV_REG_INVARG for inverted start and end offsets.
int qv_regexec(const qv_regex_t* preg, const char* string, size_t nmatch, qv_regmatch_t pmatch[], int eflags);
// Writes the text for errcode, cut to errbuf_size with a closing zero; the full length + 1.
size_t qv_regerror(int errcode, const qv_regex_t* preg, char* errbuf, size_t errbuf_size);
void qv_regfree(qv_regex_t* preg);
