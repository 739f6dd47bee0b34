#pragma once
// A platform component that draws over the game as clips of the stage: the simulated
// advertising, video and rating clients of platforms without the real services. The game
// hands it the clip library before the stage is made and the stage once it exists.
namespace plat {

class Library;
class Stage;

class StageOverlay {
  public:
    virtual ~StageOverlay() = default;
    virtual void defineClips(Library& lib) = 0;
    virtual void attach(Stage& stage) = 0;
};

}  // namespace plat
