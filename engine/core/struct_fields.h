#pragma once
// One field list per plain record: KX_STRUCT(S, a, b, c) right after the record, in its
// namespace, gives `KxStructFields(record, visit)`, which calls `visit("a", record.a)` and so on
// in the listed order, for a record or a const one. What reads or writes a record's fields by
// their names (documents, save files, data tables) walks this one list, so a field is named once.

#include <type_traits>

#define KX_REG_PARENS ()
#define KX_REG_EXPAND(...) \
  KX_REG_EXPAND4(KX_REG_EXPAND4(KX_REG_EXPAND4(KX_REG_EXPAND4(__VA_ARGS__))))
#define KX_REG_EXPAND4(...) \
  KX_REG_EXPAND3(KX_REG_EXPAND3(KX_REG_EXPAND3(KX_REG_EXPAND3(__VA_ARGS__))))
#define KX_REG_EXPAND3(...) \
  KX_REG_EXPAND2(KX_REG_EXPAND2(KX_REG_EXPAND2(KX_REG_EXPAND2(__VA_ARGS__))))
#define KX_REG_EXPAND2(...) \
  KX_REG_EXPAND1(KX_REG_EXPAND1(KX_REG_EXPAND1(KX_REG_EXPAND1(__VA_ARGS__))))
#define KX_REG_EXPAND1(...) __VA_ARGS__
#define KX_REG_FOR_EACH(M, T, ...) \
  __VA_OPT__(KX_REG_EXPAND(KX_REG_FOR_EACH_STEP(M, T, __VA_ARGS__)))
#define KX_REG_FOR_EACH_STEP(M, T, field, ...) \
  M(T, field) __VA_OPT__(KX_REG_FOR_EACH_AGAIN KX_REG_PARENS(M, T, __VA_ARGS__))
#define KX_REG_FOR_EACH_AGAIN() KX_REG_FOR_EACH_STEP
#define KX_REG_STRUCT_FIELD(S, field) visit(#field, self.field);
#define KX_REG_CONCAT2(a, b) a##b
#define KX_REG_CONCAT(a, b) KX_REG_CONCAT2(a, b)

/// Names the fields of a plain record, in the record's namespace, right after it (a header is
/// fine): KX_STRUCT(SpawnerInfo, objPoint, spawnTimer);
#define KX_STRUCT(S, ...)                                                                        \
  template <class KxSelf, class KxVisit>                                                         \
  void KxStructFields(KxSelf& self,                                                              \
                      KxVisit&& visit) requires std::is_same_v<std::remove_const_t<KxSelf>, S> { \
    (void)self;                                                                                  \
    (void)visit;                                                                                 \
    KX_REG_FOR_EACH(KX_REG_STRUCT_FIELD, S, __VA_ARGS__)                                         \
  }

namespace kx {

namespace detail {
struct NoFieldVisit {
  template <class F>
  void operator()(const char*, F&) const {}
};
}  // namespace detail

/// A record whose fields are named with KX_STRUCT (found by argument-dependent look-up).
template <class S>
concept FieldList = requires(S& s) {
  KxStructFields(s, detail::NoFieldVisit{});
};

}  // namespace kx
