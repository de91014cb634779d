/*
 * Converts InvenItem to and from JSON; the document writer, the reader and the text writer all
 * walk the one list in Fields, so a new member needs a single entry there.
 */
#include "foundation/inven_item.h"

#include "foundation/record_json.h"

namespace {

template <class R, class F>
void Fields(R& r, F&& f) {
  f("id", r.id);
  f("itemcode", r.itemcode);
  f("exp", r.exp);
  f("parts", r.parts);
  f("level", r.level);
  f("isCompleteItem", r.isCompleteItem);
  f("isNewCheck", r.isNewCheck);
  f("value", r.value);
  f("isLinkTool", r.isLinkTool);
  f("linkTools", r.linkTools);
}

}  // namespace

void to_json(kx::OrderedJson& j, const InvenItem& v) {
  // Replaces any earlier content of j before the fields are added.
  j = kx::OrderedJson::object();
  Fields(v, RecordJson::Writer{j});
}

void from_json(const kx::OrderedJson& j, InvenItem& v) {
  Fields(v, RecordJson::Reader{j});
}

void AppendJsonText(std::string& out, const InvenItem& v) {
  RecordJson::AppendObject(out, [&v](RecordJson::TextWriter& w) { Fields(v, w); });
}
