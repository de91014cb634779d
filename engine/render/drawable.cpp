#include "engine/render/drawable.h"

#include "engine/core/component.h"

namespace kx {

namespace {

struct Members {
  std::vector<Drawable*> all;
  std::uint64_t version = 0;
};

// Never freed: drawables may be destroyed after the statics of this file.
Members& State() {
  static Members& members = *new Members;
  return members;
}

}  // namespace

Drawable::Drawable() {
  Members& m = State();
  slot_ = m.all.size();
  m.all.push_back(this);
  ++m.version;
}

Drawable::~Drawable() {
  Members& m = State();
  Drawable* last = m.all.back();
  m.all[slot_] = last;
  last->slot_ = slot_;
  m.all.pop_back();
  ++m.version;
}

const std::vector<Drawable*>& Drawable::all() {
  return State().all;
}

std::uint64_t Drawable::membersVersion() {
  return State().version;
}

Component* Drawable::component() {
  // Not known while the drawable is being made: the component part is asked for on first use.
  if (!componentKnown_) {
    component_ = dynamic_cast<Component*>(this);
    componentKnown_ = true;
  }
  return component_;
}

}  // namespace kx
