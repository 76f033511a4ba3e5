// Writes the settings store as fast as it can until killed; the crash test's victim.
#include <string>

#include "core/SettingsStore.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    eng::SettingsStore store;
    store.Open(argv[1]);
    int start = store.GetInt("counter", 0);
    for (int i = start + 1;; ++i) {
        store.SetInt("counter", i);
        store.SetString("payload", std::string(4096, static_cast<char>('a' + i % 26)));
        store.FlushAndWait();
    }
}
