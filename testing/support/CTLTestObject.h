#pragma once
// A creatable, serialisable test class registered with the run-time class pattern under the
// name "CTLTestObject". It counts live objects and Serialize calls.

#include "file/CTLObject.h"

namespace testsupport {

class CTLTestObject : public pendrel::CTLObject {
  TL_DECLARE_DYNCREATE(CTLTestObject)

 public:
  CTLTestObject();
  ~CTLTestObject() override;

  void Serialize(pendrel::CTLArchive& archive) override;

  int SerializeCount() const { return serializeCount_; }
  static int LiveCount();

 private:
  int serializeCount_ = 0;
};

}  // namespace testsupport
