// Replaced by the frameworks' sources.
namespace gsframeworks_placeholder { int unused = 0; }
