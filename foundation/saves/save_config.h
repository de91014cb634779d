#pragma once
// The key and IV texts of the encrypted save files. Their defaults live here and nowhere else;
// a build or a player's machine can override them with an environment variable, and the kxm
// command line through the setters. Every player and option file is written and read with the
// texts in force, so changing them makes older files unreadable (they load as damaged).

#include <string>
#include <string_view>

class SaveConfig final {
 public:
  /// AES-192: the key text's UTF-8 bytes must be 24, the IV text's 16.
  static constexpr std::size_t KeyLength = 24;
  static constexpr std::size_t IVLength = 16;
  static constexpr std::string_view DefaultKeyText = "kxmLocalSaveKey-2026-v01";
  static constexpr std::string_view DefaultIVText = "kxmSaveIV-v01-16";
  static constexpr const char* KeyVariable = "KXM_SAVE_KEY";
  static constexpr const char* IVVariable = "KXM_SAVE_IV";

  /// The texts in force: the one set through the setter, else the environment variable (when
  /// it has the right length; a wrong one is logged once and ignored), else the default.
  static std::string KeyText();
  static std::string IVText();

  /// Overrides the text (the kxm command line, tests). False, and nothing changed, when its
  /// length is wrong.
  static bool SetKeyText(std::string_view text);
  static bool SetIVText(std::string_view text);
  /// Forgets the overrides of the setters.
  static void Reset();
};
