/*
 * One member list, Fields, serves the JSON document, the appended text and the reader, so all
 * three use the same keys in the same order.
 */
#include "foundation/assemble_data_bm.h"

#include "foundation/record_json.h"

namespace {

template <class R, class F>
void Fields(R& r, F&& f) {
  f("slotkey", r.slotkey);
  f("id", r.id);
}

}  // namespace

void to_json(kx::OrderedJson& j, const AssembleDataBM& v) {
  j = kx::OrderedJson::object();
  Fields(v, RecordJson::Writer{j});
}

void from_json(const kx::OrderedJson& j, AssembleDataBM& v) {
  Fields(v, RecordJson::Reader{j});
}

void AppendJsonText(std::string& out, const AssembleDataBM& v) {
  RecordJson::AppendObject(out, [&v](RecordJson::TextWriter& w) { Fields(v, w); });
}
