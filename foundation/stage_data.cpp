/*
 * Converts stage records to and from JSON. One field list serves the document writer, the reader
 * and the direct text writer, so all three agree on names and order.
 */
#include "foundation/stage_data.h"

#include "foundation/record_json.h"

namespace {

template <class R, class F>
void Fields(R& r, F&& f) {
  f("key", r.key);
  f("eStageDataType", r.eStageDataType);
  f("number", r.number);
  f("dialogueKey", r.dialogueKey);
}

}  // namespace

void to_json(kx::OrderedJson& j, const StageData& v) {
  j = kx::OrderedJson::object();
  Fields(v, RecordJson::Writer{j});
}

void from_json(const kx::OrderedJson& j, StageData& v) {
  Fields(v, RecordJson::Reader{j});
}

void AppendJsonText(std::string& out, const StageData& v) {
  RecordJson::AppendObject(out, [&v](RecordJson::TextWriter& w) { Fields(v, w); });
}
