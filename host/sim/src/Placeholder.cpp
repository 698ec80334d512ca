// Replaced by the host services.
namespace hostsim_placeholder { int unused = 0; }
