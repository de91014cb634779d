/*
 * Converts the assembled machine to and from JSON and to JSON text through one shared field list,
 * which fixes the keys and their order.
 */
#include "foundation/mecha_data.h"

#include "foundation/record_json.h"

namespace {

// A part added to MechaData has to be listed here to be stored and read back.
template <class R, class F>
void Fields(R& r, F&& f) {
  f("generalDataL", r.generalDataL);
  f("generalDataR", r.generalDataR);
  f("wheelData", r.wheelData);
  f("bodyData", r.bodyData);
  f("weaponKeyList", r.weaponKeyList);
}

}  // namespace

void to_json(kx::OrderedJson& j, const MechaData& v) {
  j = kx::OrderedJson::object();
  Fields(v, RecordJson::Writer{j});
}

void from_json(const kx::OrderedJson& j, MechaData& v) {
  Fields(v, RecordJson::Reader{j});
}

void AppendJsonText(std::string& out, const MechaData& v) {
  RecordJson::AppendObject(out, [&v](RecordJson::TextWriter& w) { Fields(v, w); });
}
