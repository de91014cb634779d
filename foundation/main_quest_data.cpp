/*
 * Converts one quest record to and from JSON and to JSON text, with one field list behind the
 * three functions so that their keys and order agree.
 */
#include "foundation/main_quest_data.h"

#include "foundation/record_json.h"

namespace {

template <class R, class F>
void Fields(R& r, F&& f) {
  f("key", r.key);
  f("eQuestType", r.eQuestType);
  f("isClear", r.isClear);
}

}  // namespace

void to_json(kx::OrderedJson& j, const MainQuestData& v) {
  // Drops whatever j held before the fields are written.
  j = kx::OrderedJson::object();
  Fields(v, RecordJson::Writer{j});
}

void from_json(const kx::OrderedJson& j, MainQuestData& v) {
  Fields(v, RecordJson::Reader{j});
}

void AppendJsonText(std::string& out, const MainQuestData& v) {
  RecordJson::AppendObject(out, [&v](RecordJson::TextWriter& w) { Fields(v, w); });
}
