#pragma once
// Sizes its RectTransform to the preferred size of the GridLayoutGroup on the same object
// (a scroll list's content grows with its items). Runs in the layout pass, before the grid.

#include <nlohmann/json.hpp>

#include "engine/core/component.h"

namespace kx {

class ContentSizeFitter final : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  /// Applies the fit now.
  void SetLayout();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

NLOHMANN_JSON_SERIALIZE_ENUM(ContentSizeFitter::FitMode,
                             {{ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
                              {ContentSizeFitter::FitMode::MinSize, "MinSize"},
                              {ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"}})

}  // namespace kx
