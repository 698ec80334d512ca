// Goodies requests (ACAPI_Goodies): polygon regularisation, element type names.
#pragma once
#include "API_Base.h"
#include "API_Elements.h"

// Parameters by request:
//   'REPO' (const API_RegularizedPoly* request, Int32* pieceCount, API_RegularizedPoly*** pieces):
//          cuts the request's polygon into regular pieces. *pieces becomes a memory
//          handle of *pieceCount piece records; each piece is released with 'DRPL',
//          then the caller releases the handle with BMKillHandle.
//   'DRPL' (API_RegularizedPoly* piece): releases the lists of one piece
//   'NTOE' (const API_NeigID* neig, API_ElemTypeID* typeID)                 [24, 25]
//   'GETN' (const API_ElemTypeID* typeID, GS::UniString* name)             [24, 25]
enum API_GoodiesID : Int32 {
  APIAny_RegularizePolygonID = APIFourCC("REPO"),
  APIAny_DisposeRegularizedPolyID = APIFourCC("DRPL")
#if DEVKIT_HAS_NEIG_REQUESTS
  ,
  APIAny_NeigIDToElemTypeID = APIFourCC("NTOE"),
  APIAny_GetElemTypeNameID = APIFourCC("GETN")
#endif
};

// A polygon in the lists of an element memo, as a request and as a piece.
struct API_RegularizedPoly {
  API_Coord** coords;               // entry 0 unused
  Int32** pends;
  API_PolyArc** parcs;
  UInt32** vertexIDs;               // the memo slot after the arcs
  Int32** ancestry;                 // piece: for each point (from 1) the number of the request's point it came from, 0 for a point the host added
  bool needVertexAncestry;          // request: fill ancestry in the pieces
};
