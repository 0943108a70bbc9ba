#include "support/ScriptedPackFilter.h"

#include "util/CTLSmartBuffer.h"

namespace testsupport {
namespace {

int Play(const ScriptedPackFilter::Step& step, pendrel::CTLSmartBuffer& out) {
  if (!step.output.empty()) out.AppendData(step.output.data(), static_cast<int>(step.output.size()), 0);
  return step.result;
}

}  // namespace

int ScriptedPackFilter::OnReadData(const char* data, int length, pendrel::CTLSmartBuffer& out) {
  readInputs.push_back(data == nullptr ? std::string("<null>") : std::string(data, static_cast<std::size_t>(length)));
  if (nextRead_ >= reads.size()) return 0;
  const Step& step = reads[nextRead_++];
  if (step.bufferedAfter >= 0) properties[pendrel::TL_FILTER_PROP_BUFFERED] = step.bufferedAfter;
  return Play(step, out);
}

int ScriptedPackFilter::OnWriteData(const char*, int, unsigned int, pendrel::CTLSmartBuffer& out) {
  if (nextWrite_ >= writes.size()) return 0;
  return Play(writes[nextWrite_++], out);
}

int ScriptedPackFilter::OnHandshake(pendrel::CTLSmartBuffer& out) { return Play(handshake, out); }

pendrel::CTLPackFilter* ScriptedPackFilter::Construct() {
  ScriptedPackFilter* copy = new ScriptedPackFilter();
  copy->reads = reads;
  copy->writes = writes;
  copy->handshake = handshake;
  copy->properties = properties;
  copy->setting = setting;
  return copy;
}

void ScriptedPackFilter::ResetFilter() { ++resets; }

void ScriptedPackFilter::Clone(pendrel::CTLPackFilter* other) {
  ++clones;
  if (auto* scripted = dynamic_cast<ScriptedPackFilter*>(other)) setting = scripted->setting;
}

int ScriptedPackFilter::GetProperty(int property) {
  const auto found = properties.find(property);
  return found != properties.end() ? found->second : 0;
}

}  // namespace testsupport
