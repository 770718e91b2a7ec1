// The sales subsystem's windows come here.
