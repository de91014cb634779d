/*
 * Converts EquipData to and from JSON. The one list in Fields drives the document writer, the
 * reader and the direct text writer, so all three share the same keys and visiting order.
 */
#include "foundation/equip_data.h"

#include "foundation/record_json.h"

namespace {

template <class R, class F>
void Fields(R& r, F&& f) {
  f("key", r.key);
  f("exp", r.exp);
  f("id", r.id);
  f("level", r.level);
  f("hasTool", r.hasTool);
  f("linkTool", r.linkTool);
}

}  // namespace

void to_json(kx::OrderedJson& j, const EquipData& v) {
  j = kx::OrderedJson::object();
  Fields(v, RecordJson::Writer{j});
}

void from_json(const kx::OrderedJson& j, EquipData& v) {
  Fields(v, RecordJson::Reader{j});
}

void AppendJsonText(std::string& out, const EquipData& v) {
  RecordJson::AppendObject(out, [&v](RecordJson::TextWriter& w) { Fields(v, w); });
}
