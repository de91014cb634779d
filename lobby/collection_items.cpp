/*
 * Switches the card's whole object on or off, picture included.
 */
#include "lobby/collection_items.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(CollectionItems, image);

void CollectionItems::ActiveOnOff(bool check) {
  gameObject()->SetActive(check);
}
