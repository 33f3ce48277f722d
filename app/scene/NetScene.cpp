/*
 * Applies the trawl numbers to the scene. Each function asks a plain calculation of the same or a
 * near name (NetModelPlacement, NetVisibility, velmara::PlaceDoors, velmara::AttachCables,
 * BoatMarkers) for positions and flags, then writes them into the TMainScene's net, door, cable,
 * disk and arrow objects. TNetSceneState keeps what carries over between calls: whether the net is
 * shown, the net type last placed and the depth-text flag. BuildNetModel sets each cable's node 0
 * and AttachCables its node 1 from the doors, so AttachCables belongs after PlaceDoors.
 */
#include "app/scene/NetScene.h"

#include "net/BoatFiles.h"
#include "net/NetModel.h"

namespace velmara {

void BuildNetModel(TMainScene& scene, TNetSceneState& state, const std::filesystem::path& programDir, int netType, int netLength,
                   int opening, double cellSize, double b) {
  const std::optional<TNetModelPlacement> placement = NetModelPlacement(netType, netLength, opening, cellSize, b, state.NetVisible);
  // No placement leaves the scene and the state as they were, AppliedNetType included.
  if (!placement) return;
  state.AppliedNetType = netType;
  scene::MeshLoadOptions centred;
  centred.centreX = centred.centreY = centred.centreZ = true;
  // A missing model keeps the mesh as it was; the sizes and cables are set all the same.
  scene.Netform->load(programDir / placement->file, centred);
  // Switches every material in the net library, including any the load just brought in, to
  // modulate its texture by the lit colour.
  for (const std::string& name : scene.NetMaterials.names()) scene.NetMaterials.find(name)->texture.mode = scene::TextureMode::Modulate;
  scene.Netform->setScale(placement->scale);
  scene.Netform->setPosition(placement->position);
  scene.StarboardCable->setNode(0, placement->upperStarboard);
  scene.PortCable->setNode(0, placement->upperPort);
  // A lower cable's near end moves only when the placement gives one; its visibility below is set
  // either way.
  if (placement->lowerStarboard) scene.StarboardCableLower->setNode(0, *placement->lowerStarboard);
  if (placement->lowerPort) scene.PortCableLower->setNode(0, *placement->lowerPort);
  scene.StarboardCableLower->setVisible(placement->lowerCablesVisible);
  scene.PortCableLower->setVisible(placement->lowerCablesVisible);
}

void ShowNet(TMainScene& scene, TNetSceneState& state, bool visible) {
  const std::optional<TNetVisibility> shown = NetVisibility(visible, state.NetVisible, state.AppliedNetType, state.DisplayDepth);
  // No result changes nothing, so NetVisible keeps its old value.
  if (!shown) return;
  state.NetVisible = visible;
  // The net group itself is always switched on; its children carry the shown or hidden state.
  scene.NetCube->setVisible(true);
  for (scene::SceneObject* object : {static_cast<scene::SceneObject*>(scene.Netform), static_cast<scene::SceneObject*>(scene.Port_door),
                                     static_cast<scene::SceneObject*>(scene.StarBoard_Door), static_cast<scene::SceneObject*>(scene.StarboardCable),
                                     static_cast<scene::SceneObject*>(scene.PortCable)})
    object->setVisible(shown->net);
  scene.StarboardCableLower->setVisible(shown->lowerCables);
  scene.PortCableLower->setVisible(shown->lowerCables);
  scene.hudNetDepth->setVisible(shown->netDepthText);
}

std::optional<long long> PlaceDoors(TMainScene& scene, double sweep, float spread, double cellSize, double f, double b, bool twinRig) {
  // The qualified call resolves to the six-argument calculation, not to this overload.
  const TDoorPlacement doors = velmara::PlaceDoors(sweep, spread, cellSize, f, b, twinRig);
  // Only x and z come from the calculation; each door keeps its own height.
  const glm::vec3 port = scene.Port_door->position(), starboard = scene.StarBoard_Door->position();
  scene.Port_door->setPosition({doors.portX, port.y, doors.portZ});
  scene.StarBoard_Door->setPosition({doors.starboardX, starboard.y, doors.starboardZ});
  return doors.correctedSweepMetres;
}

void AttachCables(TMainScene& scene) {
  // Reads the doors' present positions, so doors moved after this leave the cables behind until it
  // runs again.
  const TCableEnds ends = velmara::AttachCables(scene.StarBoard_Door->position(), scene.Port_door->position());
  scene.StarboardCable->setNode(1, ends.starboard);
  scene.StarboardCableLower->setNode(1, ends.starboardLower);
  scene.PortCable->setNode(1, ends.port);
  scene.PortCableLower->setNode(1, ends.portLower);
}

void ShowBoatMarkers(TMainScene& scene, int boatMarkerOption, bool atBottomCameraCurrent) {
  const TBoatMarkers markers = BoatMarkers(boatMarkerOption, atBottomCameraCurrent);
  // Both rings follow the one flag.
  scene.GLDisk1->setVisible(markers.rings);
  scene.GLDisk2->setVisible(markers.rings);
  scene.GLHeadingVector->setVisible(markers.arrow);
}

}  // namespace velmara
