#include "GameFuzzEntries.h"

#include <climits>
#include <string>
#include <string_view>

#include "core/SettingsStore.h"
#include "merge/GameSession.h"
#include "merge/ScoreListner.h"
#include "merge/SessionsControl.h"
#include "persistence/LocalSave.h"
#include "support/FieldHarness.h"

namespace game_fuzz {
namespace {

using field_testing::FieldHarness;
using field_testing::FieldHarnessDef;

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// Running scores a stored game may hold, the limits included.
constexpr int SCORES[] = {0, 1, 250, INT_MAX - 3, INT_MAX, -1, INT_MIN};

// Every game start leaves a little behind in the harness's world (each start costs more than the
// one before), so a fresh game is set up now and then to keep a long run fast.
constexpr int INPUTS_PER_GAME = 500;

FieldHarness& Harness() {
    // Never destroyed at exit: the engine's own registries are gone by then.
    static FieldHarness* harness = nullptr;
    static int inputs = 0;
    if (harness == nullptr || ++inputs > INPUTS_PER_GAME) {
        delete harness;
        harness = nullptr;
        FieldHarnessDef def;
        def.StartGame = false;
        harness = new FieldHarness(def);
        harness->StopDrawing();
        inputs = 0;
    }
    return *harness;
}

}  // namespace

int RestoredGame(const std::uint8_t* data, std::size_t size) {
    FieldHarness& game = Harness();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\0');
    const std::string_view record = bytes.substr(0, split);
    const std::string_view rest =
        split == std::string_view::npos ? std::string_view{} : bytes.substr(split + 1);
    const int score =
        rest.empty()
            ? 0
            : SCORES[static_cast<unsigned char>(rest[0]) % (sizeof SCORES / sizeof SCORES[0])];
    const std::string_view field = rest.empty() ? rest : rest.substr(1);

    eng::SettingsStore& store = eng::SettingsStore::Instance();
    store.DeleteAll();
    store.SetString(LocalSave::FileName, record);
    store.SetString("runtime", field);
    store.SetString("ScoreRuntime", std::to_string(score));
    SaveData restored;
    const bool readable = LocalSave::TryLoad(LocalSave::FileName, restored);
    game.Saves().saveData = readable ? restored : SaveData{};
    Require(game.Saves().saveData->Coins >= 0 && game.Saves().saveData->Record >= 0);

    SessionsControl::OnStartSession.Raise(GameType::Default);
    game.Advance(0.1);

    const SaveData& now = game.Record();
    Require(now.Coins >= 0);
    Require(game.Score().Score() >= 0);
    Require(game.InPlay().size() <= game.Session().GlassCapacity() + 1);
    SaveData stored;
    Require(LocalSave::TryLoad(LocalSave::FileName, stored) || !readable);
    return 0;
}

}  // namespace game_fuzz
