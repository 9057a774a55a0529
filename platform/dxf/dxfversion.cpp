// DXF reading and writing stand here; until then the area holds only its name.
namespace cadhost {
const char* DxfAreaName() { return "dxf"; }
}  // namespace cadhost
