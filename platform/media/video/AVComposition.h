// Joins films one after the other into one MPEG-4 film, as a composition of their video
// tracks laid end to end. The pictures are re-encoded at the first film's size and rate; sound
// is not carried over (the films joined here are camera segments without a sound track).
//
//   std::string error;
//   if (!pf::AVComposition::joinFilms({dir + "/0.mp4", dir + "/1.mp4"}, dir + "/all.mp4", error))
//       log(error);
#pragma once

#include <string>
#include <vector>

namespace pf {

class AVComposition {
public:
    // False (with `error` set, nothing at `output`) when a film cannot be read or written.
    // The joined film appears at `output` only once it is complete.
    static bool joinFilms(const std::vector<std::string>& inputs, const std::string& output,
                          std::string& error);
};

}  // namespace pf
