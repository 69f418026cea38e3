// A log hook that swallows whatever it is given; kept so that calls to it can stay in place.
#pragma once

namespace OrvaneGames::Utils {

class Orvanelog {
public:
    template <class Message>
    static void Log(const Message& /*message*/) {}
};

}  // namespace OrvaneGames::Utils
