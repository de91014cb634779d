#pragma once
// The twenty draw types of the shop's gacha buttons (pool, cards, price, ticket stack) and the
// rule for a drawn code the shop can grant.

#include <string>

#include "foundation/tables/table_enums.h"

class ResourceManager;

namespace shop {

enum class DrawPrice { Star, Nut };

struct GachaDraw {
  int type = 0;
  /// The pool's name in the server's probability tables.
  const char* pool = "";
  /// The pool's local list in GachaRateInfo.
  EGachaType gachaType = EGachaType::None;
  /// 1 or 11.
  int cards = 1;
  DrawPrice price = DrawPrice::Star;
  /// The ticket stack that may pay; "" for the nut pools.
  const char* ticket = "";

  bool Eleven() const { return cards == 11; }
  /// Star candy (star pools) or nuts (nut pools) charged when no ticket pays.
  int Cost() const {
    return price == DrawPrice::Nut ? (Eleven() ? 100000 : 10000) : (Eleven() ? 1000 : 100);
  }
  /// Tickets charged when the stack pays.
  int Tickets() const { return Eleven() ? 10 : 1; }
};

/// The draw of button value `type`; nullptr outside the twenty types.
const GachaDraw* FindGachaDraw(int type);

/// True when a draw may grant `code`: a weapon, body or wheel with its display, stat and start
/// rows, a tool with its display and stat rows, or one of the generals (a name without "_").
bool IsDrawableCode(const ResourceManager& rss, const std::string& code);

}  // namespace shop
