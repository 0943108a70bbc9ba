#include "util/FastDelegate.h"

#include <gtest/gtest.h>

#include <string>

using fastdelegate::FastDelegate0;
using fastdelegate::FastDelegate1;
using fastdelegate::FastDelegate2;
using fastdelegate::FastDelegate3;
using fastdelegate::FastDelegate5;

namespace {

struct Base {
  virtual ~Base() = default;
  virtual int Visit(const char* name) { return static_cast<int>(std::string(name).size()); }
  int calls = 0;
};

struct Derived : Base {
  int Visit(const char*) override { return -1; }
  void Note(int event, void* block, int size) {
    calls += event + size + (block != nullptr ? 100 : 0);
  }
  int Sum(int a, long b, int c, unsigned char d, int e) const { return a + int(b) + c + d + e; }
  int Other(const char*) { return 5; }
};

// Two bases put the second one at an offset, so the object pointer must be adjusted.
struct Side {
  virtual ~Side() = default;
  int side = 40;
  int Side1(int x) { return side + x; }
};
struct Both : Derived, Side {};

int Twice(int value) { return 2 * value; }
int Thrice(int value) { return 3 * value; }

}  // namespace

TEST(FastDelegate, CallsMemberAndFreeFunctions) {
  Derived derived;
  FastDelegate3<int, void*, int, void> note(&derived, &Derived::Note);
  note(1, &derived, 20);
  EXPECT_EQ(derived.calls, 121);

  FastDelegate1<const char*, int> virtualCall(static_cast<Base*>(&derived), &Base::Visit);
  EXPECT_EQ(virtualCall("abc"), -1) << "a virtual function dispatches on the object";

  const Derived& constant = derived;
  FastDelegate5<int, long, int, unsigned char, int, int> sum(&constant, &Derived::Sum);
  EXPECT_EQ(sum(1, 2, 3, 4, 5), 15);

  FastDelegate1<int, int> free(&Twice);
  EXPECT_EQ(free(21), 42);

  Both both;
  FastDelegate1<int, int> side(&both, &Side::Side1);
  EXPECT_EQ(side(2), 42);
}

TEST(FastDelegate, EmptyStateAndClear) {
  FastDelegate2<const char*, const char*, void> none;
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(static_cast<bool>(none));
  none("a", "b");  // does nothing
  FastDelegate0<int> noResult;
  EXPECT_EQ(noResult(), 0);

  FastDelegate1<int, int> bound(&Twice);
  EXPECT_FALSE(bound.empty());
  bound.clear();
  EXPECT_TRUE(bound.empty());
  bound.bind(static_cast<int (*)(int)>(nullptr));
  EXPECT_TRUE(bound.empty());
}

TEST(FastDelegate, EqualWhenBindingTheSameTarget) {
  Derived a, b;
  using Visitor = FastDelegate1<const char*, int>;
  const struct {
    Visitor left, right;
    bool equal;
  } cases[] = {
      {Visitor(&a, &Derived::Other), Visitor(&a, &Derived::Other), true},
      {Visitor(&a, &Derived::Other), Visitor(&b, &Derived::Other), false},
      {Visitor(&a, &Derived::Other), Visitor(&a, &Derived::Visit), false},
      {Visitor(), Visitor(), true},
      {Visitor(), Visitor(&a, &Derived::Other), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.left == c.right, c.equal);
    EXPECT_EQ(c.left != c.right, !c.equal);
  }
  using Free = FastDelegate1<int, int>;
  EXPECT_TRUE(Free(&Twice) == Free(&Twice));
  EXPECT_FALSE(Free(&Twice) == Free(&Thrice));

  Visitor copy = Visitor(&a, &Derived::Other);
  Visitor assigned;
  assigned = copy;
  EXPECT_TRUE(assigned == copy);
  EXPECT_EQ(assigned("x"), 5);
}
