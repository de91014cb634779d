/*
 * Converts quest records to and from JSON. One field list drives the document writer, the reader
 * and the direct text writer, so a field added there reaches all three.
 */
#include "foundation/stage_quest.h"

#include "foundation/record_json.h"

namespace {

template <class R, class F>
void Fields(R& r, F&& f) {
  f("key", r.key);
  f("eStageQuestTypes", r.eStageQuestTypes);
  f("nowValue", r.nowValue);
  f("isClear", r.isClear);
}

}  // namespace

void to_json(kx::OrderedJson& j, const StageQuest& v) {
  j = kx::OrderedJson::object();
  Fields(v, RecordJson::Writer{j});
}

void from_json(const kx::OrderedJson& j, StageQuest& v) {
  Fields(v, RecordJson::Reader{j});
}

void AppendJsonText(std::string& out, const StageQuest& v) {
  RecordJson::AppendObject(out, [&v](RecordJson::TextWriter& w) { Fields(v, w); });
}
