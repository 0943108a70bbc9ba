#include <gtest/gtest.h>

#include <cerrno>

#include "file/TLFileError.h"

using namespace pendrel;

TEST(TLFileError, MapsSystemErrorsToFileCodes) {
  const struct {
    int error;
    unsigned int code;
  } cases[] = {
      {EACCES, 0x80020018u}, {ENOSPC, 0x8002000Au}, {EXDEV, 0x80020009u}, {EISDIR, 0x80020002u},
      {ENOENT, 0x80020002u}, {EEXIST, 0x80020010u}, {ENOTEMPTY, 0x80020005u},
      {ENAMETOOLONG, 0x80020003u}, {EMFILE, 0x80020004u}, {ENOSYS, 0x80020014u},
      {EFBIG, 0x80020015u}, {ENOMEM, 0x8002001Cu}, {EINVAL, 0x8002001Du}, {EAGAIN, 0x8002001Eu},
      {EINTR, 0x8002001Fu}, {ENOEXEC, 0x80020020u}, {EPIPE, 0x80020021u}, {ETXTBSY, 0x8002000Cu},
      {EHOSTUNREACH, 0u}, {0, 0u},
  };
  for (const auto& c : cases) {
    SetLastError(static_cast<unsigned int>(c.error));
    EXPECT_EQ(GetLastError(), c.code) << "errno " << c.error;
    EXPECT_EQ(GetFileErrorID(), c.code) << "errno " << c.error;
    EXPECT_EQ(errno, c.error);
  }
}

TEST(TLFileError, AFailureWithoutAMappedReasonStillReadsAsAFailure) {
  SetLastError(0);
  EXPECT_EQ(TL_LastFailureCode(), TL_FILE_FAILED);
  SetLastError(EHOSTUNREACH);
  EXPECT_EQ(TL_LastFailureCode(), TL_FILE_FAILED);
  SetLastError(EEXIST);
  EXPECT_EQ(TL_LastFailureCode(), TL_FILE_EXISTS);
}
