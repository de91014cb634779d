#pragma once
// The products the game registers with the store stand-in, in registration order.

#include <string>
#include <vector>

#include "services/store/store_types.h"

namespace kx::svc {

class StoreConfiguration final {
 public:
  struct Entry {
    std::string id;
    ProductType type;
    StoreIds storeIds;
  };

  /// Adds a product; a second entry with the same id replaces the first.
  StoreConfiguration& AddProduct(const std::string& id, ProductType type, StoreIds storeIds = {});
  const std::vector<Entry>& Products() const { return products_; }

 private:
  std::vector<Entry> products_;
};

}  // namespace kx::svc
