// Resource paths of the settings files.
#pragma once

#include <string>

namespace OrvaneGames {

// Names settings records by paths without a file extension; the rate, links and ads paths go
// unchanged to InitData's loader, which puts "AppResources/" before them in its log lines.
struct Constants {
    static inline const std::string _pathRateData = "Settings/RateData";
    static inline const std::string _pathLinksData = "Settings/LinksData";
    static inline const std::string _pathAdsData = "Settings/AdsData";
    static inline const std::string _pathLeaderBoardData = "Settings/LeaderBoardData";
    static inline const std::string _pathVKData = "Settings/VKData";
    static inline const std::string _resources = "/_Lumora/Resources/";
};

}  // namespace OrvaneGames
