#pragma once

class SaveData;

// The player record as the merge play reaches it: through the booted save module, absent before
// the record is restored (then nothing is read or written).
class PlayerRecord {
  public:
    static SaveData* Get();
    // Vibration is allowed (a pop is played only then).
    static bool IsVibro();
    // Vibrates "pop" when the record allows it.
    static void Pop();
    static void ForceSave(bool cloud);
};
