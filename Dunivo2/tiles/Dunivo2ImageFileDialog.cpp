/*
 * Asks the user for image files and, for a single pick, loads the chosen path as a texture,
 * setting the output only once loading has succeeded so that a cancelled or failed pick leaves it
 * null.
 */
#include "Dunivo2/tiles/Dunivo2ImageFileDialog.h"

#include "Dunivo2/tiles/Dunivo2TextureFromFile.h"
#include "engine/io/paths/Paths.h"
#include "engine/os/FileDialogs.h"

bool ShowImageFileOpenDialog(std::vector<FString>& OutPaths, bool bMultiSelect) {
  OutPaths.clear();
  FFileDialogRequest Request;
  Request.Kind = EFileDialogKind::OpenFile;
  Request.InitialFolder = FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir());
  Request.Filters = {{"Image Files", "*.png *.jpg *.jpeg *.bmp *.tga"}, {"All Files", "*"}};
  Request.bFileMustExist = true;
  Request.bAllowMultiple = bMultiSelect;
  if (bMultiSelect) return FFileDialogs::ShowMultiple(Request, OutPaths);
  FString Path;
  if (!FFileDialogs::Show(Request, Path) || Path.empty()) return false;
  OutPaths.push_back(Path);
  return true;
}

bool PickImageFileAsTexture(ADunivo2PlayerController* Controller, UTexture2D*& OutTexture, bool bSRGB) {
  OutTexture = nullptr;
  std::vector<FString> Paths;
  if (!ShowImageFileOpenDialog(Paths, /*bMultiSelect=*/false)) return false;
  UTexture2D* Texture = nullptr;
  // front() is valid because a single-file dialog returns true only after adding its one path.
  if (!LoadTextureFromImageFile(Controller, Paths.front(), Texture, bSRGB) || !Texture) return false;
  OutTexture = Texture;
  return true;
}
