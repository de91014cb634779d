/*
 * Keeps one entry per product id: a repeated id overwrites the earlier entry in its place, so the
 * order of first registration stays.
 */
#include "services/store/store_configuration.h"

namespace kx::svc {

StoreConfiguration& StoreConfiguration::AddProduct(const std::string& id, ProductType type,
                                                   StoreIds storeIds) {
  for (auto& e : products_) {
    if (e.id == id) {
      e = Entry{id, type, std::move(storeIds)};
      return *this;
    }
  }
  products_.push_back(Entry{id, type, std::move(storeIds)});
  return *this;
}

}  // namespace kx::svc
