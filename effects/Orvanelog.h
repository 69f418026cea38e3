// A log hook that takes a message of any type and drops it: call sites can keep their messages
// while the game's real log lines go through Platform::Log.
#pragma once

namespace OrvaneGames::Utils {

class Orvanelog {
public:
    template <class Message>
    static void Log(const Message& /*message*/) {}
};

}  // namespace OrvaneGames::Utils
