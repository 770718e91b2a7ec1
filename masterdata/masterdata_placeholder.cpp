// The masterdata subsystem's windows come here.
