/*
 * Checks that a CArray of CString copies the text it is given, returns each new element's index,
 * and supports indexed reads, writes and clearing.
 */
#include <gtest/gtest.h>

#include "util/CArray.h"
#include "util/mfcport/CString.h"

using namespace pendrel;

TEST(CArray, AddCopiesTheTextAndReturnsItsIndex) {
  CArray<CString, const char*> array;
  char text[] = "first";
  EXPECT_EQ(array.Add(text), 0);
  // Changing the source buffer after Add must not change element 0, which still reads "first"
  // below.
  text[0] = 'F';
  EXPECT_EQ(array.Add("second"), 1);
  EXPECT_EQ(array.GetSize(), 2);
  EXPECT_EQ(array[0], "first");
  array[1] = "changed";
  EXPECT_EQ(array.GetAt(1), "changed");
  array.RemoveAll();
  EXPECT_EQ(array.GetSize(), 0);
}
