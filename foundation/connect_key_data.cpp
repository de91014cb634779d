/*
 * Maps a slot key and its nested equipment record to JSON through one Fields template; R deduces
 * as const for writing and mutable for reading, so one list serves both.
 */
#include "foundation/connect_key_data.h"

#include "foundation/record_json.h"

namespace {

template <class R, class F>
void Fields(R& r, F&& f) {
  f("slotKey", r.slotKey);
  f("weaponData", r.weaponData);
}

}  // namespace

void to_json(kx::OrderedJson& j, const ConnectKeyData& v) {
  j = kx::OrderedJson::object();
  Fields(v, RecordJson::Writer{j});
}

void from_json(const kx::OrderedJson& j, ConnectKeyData& v) {
  Fields(v, RecordJson::Reader{j});
}

void AppendJsonText(std::string& out, const ConnectKeyData& v) {
  RecordJson::AppendObject(out, [&v](RecordJson::TextWriter& w) { Fields(v, w); });
}
