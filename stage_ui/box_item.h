#pragma once
// The reward card: one cell showing an item (icon, frame, name, count, grade marks) or one
// weapon's damage row, on every stage panel. A card that is filled again keeps its frame, icon
// and count where the new fill does not set them.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class BoxItem final : public kx::Component {
 public:
  /// Hidden whenever the card is filled as an item.
  kx::Ref<kx::GameObject> objLevel;
  /// The doubled-reward mark, shown after the bonus advert.
  kx::Ref<kx::GameObject> objMulti;
  kx::Ref<kx::Image> frame;
  kx::Ref<kx::Image> uiImage;
  kx::Ref<kx::Text> uiName;
  kx::Ref<kx::Text> uiCount;
  /// Nothing writes it.
  kx::Ref<kx::Text> uiLevel;
  /// Mark i stands for grade i + 1.
  std::vector<kx::Ref<kx::GameObject>> objGrade;
  /// Frame sprites (paths below images/). itemFrame is not used.
  std::string bossFrame;
  std::string itemFrame;
  std::string pieceFrame;
  std::string toolFrame;
  std::string megiFrame;
  std::string redeemerFrame;
  std::string amberFrame;
  std::string dukeFrame;
  std::string stellaFrame;
  std::string markFrame;

  /// Types: 1 body, 2 wheel, 3 weapon pieces (an empty `image` sets only the name), 4 icon by
  /// resource path, 5 tool, 6 general pieces (`image` is the general's name; the icon hides).
  /// Any other type sets only the name. `grade` 0 shows no mark.
  void SetBoxItem(std::string name, std::string count, int type, std::string image, int grade);
  /// A weapon's damage row: its icon, its name and the damage in the general float form.
  void SetDamageView(std::string name, float damage, std::string image);

  /// Hides every grade mark and shows the one of `grade`; a grade without a mark (outside 1 to
  /// the mark count) shows none and is logged, except 0 (no grade).
  void ShowGrade(int grade);
  /// The frame sprite of the general of that name; nullptr for a name without a frame.
  const std::string* GeneralFrame(const std::string& general) const;

  /// The picture path of a body (1), wheel (2) or weapon (3) piece picture: the kind's folder,
  /// the brand (second "_" part of `image`) and the picture's name.
  static std::string PiecePath(int type, const std::string& image);
  /// Puts the picture at `path` on `target`; a path that is missing, refused (it would leave the
  /// content root) or empty gives an empty image.
  static void SetSprite(kx::Image* target, const std::string& path);
};
