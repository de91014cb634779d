#pragma once
// A label that shows a fixed interface text by key in the language in force. It fills its
// object's interface Text once the data service is up (at its start, or as soon as the service
// is registered when the label starts earlier, as labels of the boot scenes do) and again on
// UpdateText. The two characters backslash and "n" in a text become a line break.
//
// The engine has no 3D text mesh, so a label without an interface Text shows nothing and stays
// with IsTextMesh clear.

#include <string>

#include "engine/core/component.h"
#include "engine/routine/routine.h"

namespace kx {
class Text;
}

class LocalizedText final : public kx::Component {
 public:
  std::string key;
  /// Set when the object carries an interface Text (the label filled is that Text).
  bool IsTextMesh = false;
  /// Set once the label was filled at its start.
  bool IsReady = false;

  /// Switches the label to `newKey` and refills it now (when the data service is up; otherwise
  /// the start fill shows the new key). Leaves IsReady as it is.
  void UpdateText(const std::string& newKey);
  /// Refills with the current key once ready (after a language change).
  void UpdateLanuageSetting();

 protected:
  void Start() override;

 private:
  kx::Routine FillWhenServiceReady();
  /// Fills the label from the data service; false while the service is not registered yet.
  bool Fill();
};
